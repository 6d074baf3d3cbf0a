#pragma once

namespace vellisca {

// The whole program: reads the command line, prepares the data folder, opens the window. Returns the exit status.
int ejecutar(int argc, char** argv);

} // namespace vellisca
