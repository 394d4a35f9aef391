/* The floor of the benchmark: the least a menu program must do before its
 * first frame. Starts, reads the menu file (heading, then entries), writes
 * one coloured 80 x 25 screen with the heading and the entries in a single
 * write, and exits. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { kRows = 25, kColumns = 80, kMaxLines = 19 };

int main(int argc, char** argv) {
  char lines[kMaxLines][kColumns + 1];
  int count = 0;
  FILE* menu = argc > 1 ? fopen(argv[1], "r") : NULL;
  if (menu == NULL) return 1;
  while (count < kMaxLines && fgets(lines[count], sizeof lines[count], menu) != NULL) {
    lines[count][strcspn(lines[count], "\r\n")] = '\0';
    if (lines[count][0] != ';') ++count;
  }
  fclose(menu);

  static char screen[kRows * (kColumns + 16) + 64];
  int length = sprintf(screen, "\033[?1049h\033[H\033[37;44m");
  const int top = (kRows - count) / 2;
  for (int row = 0; row < kRows; ++row) {
    char cells[kColumns + 1];
    memset(cells, ' ', kColumns);
    cells[kColumns] = '\0';
    if (row >= top && row < top + count) {
      const char* text = lines[row - top];
      memcpy(cells + 20, text, strlen(text) > kColumns - 20 ? kColumns - 20 : strlen(text));
    }
    length += sprintf(screen + length, "\033[%d;1H%s", row + 1, cells);
  }
  length += sprintf(screen + length, "\033[0m");
  return write(1, screen, (size_t)length) == length ? 0 : 1;
}
