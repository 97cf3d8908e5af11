#pragma once

// What a front end tells the user when a command fails: the UserError every layer throws and
// failure_message for anything that stopped a command.
#include "picture/error.h"
