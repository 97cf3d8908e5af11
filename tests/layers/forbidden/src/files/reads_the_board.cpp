// The files layer moves bytes; reaching up into the board must fail the include check.
#include "board/board.h"
