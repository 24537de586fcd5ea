/* The whole-interview figure's ncursesw half: replays the screens that
 * interview_frames recorded, written as an ncurses program usually is: each
 * screen's cells set with their colour pair, the cursor placed, one
 * refresh per screen, in the VGA's own values where the terminal has direct
 * colour. DOS black backgrounds and light grey on black use the
 * terminal's default colours (use_default_colors), so ncurses may erase in
 * them; the line discipline's newline mapping is off (nonl), so that it may
 * use a bare LF. After the last screen it waits for a key, then ends.
 * Usage: ncurses_frames FRAMES */

#define _XOPEN_SOURCE_EXTENDED 1
#include <locale.h>
#include <ncursesw/curses.h>
#include <stdint.h>
#include <stdio.h>

enum { kColumns = 80, kRows = 25, kCellBytes = 6 };

/* DOS colour n is ANSI colour kAnsi[n & 7], bright ones 8 higher. */
static const short kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
/* The VGA's own values, for a terminal of direct colour (xterm-direct),
 * where a colour's number is its red, green and blue. */
static const int kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

static int Colour(int dos, int colours) {
    if (colours >= 0x1000000) {
        return kVga[dos];
    }
    const short ansi = kAnsi[dos & 7];
    return dos >= 8 && colours >= 16 ? ansi + 8 : ansi;
}

/* One pair per foreground and background; black is the default background
 * and light grey on black is pair 0, the terminal's own colours. */
static short Pair(int foreground, int background) {
    return foreground == 7 && background == 0 ? 0 : (short)(background * 16 + foreground + 1);
}

static void InitPairs(void) {
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 16; ++foreground) {
            const short pair = Pair(foreground, background);
            if (pair != 0) {
                init_extended_pair(pair, Colour(foreground, COLORS),
                                   background == 0 ? -1 : Colour(background, COLORS));
            }
        }
    }
}

static void PutCell(int column, int row, const unsigned char* cell) {
    const wchar_t glyph[2] = {
        (wchar_t)(cell[0] | cell[1] << 8 | cell[2] << 16 | (uint32_t)cell[3] << 24), L'\0'};
    const int foreground = cell[4];
    const attr_t bold = foreground >= 8 && COLORS < 16 ? A_BOLD : A_NORMAL;
    cchar_t shown;
    setcchar(&shown, glyph, bold, Pair(foreground, cell[5]), NULL);
    mvadd_wch(row, column, &shown);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: ncurses_frames FRAMES\n");
        return 2;
    }
    FILE* frames = fopen(argv[1], "rb");
    if (frames == NULL) {
        perror(argv[1]);
        return 1;
    }
    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    nonl();
    start_color();
    use_default_colors();
    InitPairs();
    unsigned char cells[kColumns * kRows * kCellBytes];
    unsigned char cursor[3];
    while (fread(cells, sizeof cells, 1, frames) == 1 &&
           fread(cursor, sizeof cursor, 1, frames) == 1) {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                /* The bottom right cell too: ncurses draws it without scrolling. */
                PutCell(column, row, cells + (row * kColumns + column) * kCellBytes);
            }
        }
        curs_set(cursor[2]);
        move(cursor[1] - 1, cursor[0] - 1);
        refresh();
    }
    fclose(frames);
    getch();
    endwin();
    return 0;
}
