/*
 * Reads the screen row by row into newline-separated UTF-8, an all-blank row leaving an empty line
 * so that rows keep their places.
 */
#include "web/screen_mirror.h"

#include "web/spoken_text.h"

std::string MirrorText(const TextScreen& screen) {
    std::string text;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        std::string cells = screen.RowText(row);
        cells.erase(cells.find_last_not_of(' ') + 1);
        text += CyrillicText(cells);
        if (row < TextScreen::kRows) {
            text += '\n';
        }
    }
    return text;
}
