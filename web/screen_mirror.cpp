/*
 * Joins the screen's rows into UTF-8 text, with line breaks between them but none after the last.
 */
#include "web/screen_mirror.h"

#include "console/cp866.h"

std::string MirrorText(const TextScreen& screen) {
    std::string text;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        std::string cells = screen.RowText(row);
        // On a blank row npos + 1 wraps to 0, so the whole row is erased.
        cells.erase(cells.find_last_not_of(' ') + 1);
        text += cp866::ToUtf8(cells);
        if (row < TextScreen::kRows) {
            text += '\n';
        }
    }
    return text;
}
