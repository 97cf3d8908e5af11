#pragma once

#include <functional>

namespace boardmime {

class TForm1;

// The program: sets up the application, creates the main window (which runs start-up), shows it
// and runs the event loop until the window closes. `shown` runs once the window is shown, for
// tools that measure the program as it starts.
int run_application(int argc, char* argv[], const std::function<void(TForm1&)>& shown = {});

} // namespace boardmime
