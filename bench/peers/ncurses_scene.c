/* The bench scene over ncursesw, written as an ncurses program usually is:
 * colour pairs over the terminal's default background, wide-character
 * writes and one refresh per step.
 *   a 20-line list with the marker ">" on its first line; a key; a line of
 *   52 Cyrillic characters typed at row 23 from column 10, each character
 *   light cyan, a wait, then cyan, a wait; then the marker one line down per
 *   key until ESC.
 * Usage: ncurses_scene [step_ms], 80 ms per step unless given. */

#define _XOPEN_SOURCE_EXTENDED 1
#include <locale.h>
#include <ncursesw/curses.h>
#include <stdlib.h>
#include <wchar.h>

enum { kListLines = 20, kListTop = 2, kLineColumn = 10, kLineRow = 23, kEscape = 27 };
enum { kCyanPair = 1, kLightCyanPair = 2 };

static const wchar_t kTypedLine[] = L"Съешь же этих мягких французских булок, да выпей чаю";

/* ncurses counts rows and columns from 0. */
static void Put(int column, int row, const wchar_t* text, int length, short pair) {
    attr_set(A_NORMAL, pair, NULL);
    mvaddnwstr(row - 1, column - 1, text, length);
}

static void DrawList(void) {
    wchar_t text[32];
    for (int line = 1; line <= kListLines; ++line) {
        swprintf(text, sizeof text / sizeof text[0], L"Строка списка номер %d", line);
        Put(3, kListTop + line - 1, text, -1, kCyanPair);
    }
    Put(1, kListTop, L">", 1, kCyanPair);
    refresh();
}

static void TypeLine(int step_ms) {
    const int length = (int)wcslen(kTypedLine);
    for (int i = 0; i < length; ++i) {
        Put(kLineColumn + i, kLineRow, &kTypedLine[i], 1, kLightCyanPair);
        refresh();
        napms(step_ms);
        Put(kLineColumn + i, kLineRow, &kTypedLine[i], 1, kCyanPair);
        refresh();
        napms(step_ms);
    }
}

static void MoveMarker(void) {
    int line = 1;
    while (getch() != kEscape) {
        Put(1, kListTop + line - 1, L" ", 1, kCyanPair);
        line = line % kListLines + 1;
        Put(1, kListTop + line - 1, L">", 1, kCyanPair);
        refresh();
    }
}

int main(int argc, char** argv) {
    const int step_ms = argc > 1 ? atoi(argv[1]) : 80;
    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    start_color();
    /* The black background is the terminal's own (use_default_colors), so
     * that ncurses may clear and erase without naming it. Light cyan is
     * colour 14 where the terminal has 16 colours or more. */
    use_default_colors();
    init_pair(kCyanPair, COLOR_CYAN, -1);
    init_pair(kLightCyanPair, COLORS >= 16 ? COLOR_CYAN + 8 : COLOR_CYAN, -1);
    DrawList();
    getch();
    TypeLine(step_ms);
    MoveMarker();
    endwin();
    return 0;
}
