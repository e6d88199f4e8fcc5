#pragma once
// What the command line may ask of the program besides the game: the help
// and the version, printed in Japanese where the locale is Japanese and in
// English otherwise. The command line is read before the toolkit starts, so
// that neither these nor a wrong option need a display; the toolkit's own
// options (-platform, -style and the like) are left to the toolkit.

#include <optional>

namespace hn::app {

// The exit status when the command line asks for the help or the version,
// which are printed on the standard output, or holds an option or argument
// the program and the toolkit do not know, which is said on the standard
// error; nullopt when the game is to start.
std::optional<int> answerCommandLine(int argc, char** argv);

} // namespace hn::app
