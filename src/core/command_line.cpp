// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/command_line.h"

#include <string_view>

namespace krombix {

namespace {

constexpr std::string_view kUsage =
    R"(krombix - a full-screen editor for 256-colour palettes and MAP files

Usage: krombix            start the editor
       krombix --help     show this text
       krombix --version  show the version

Keys:
  Left, Right  choose a menu item: red, green, blue, all, col#, ray#, pload, psave, reset
  Up, Down     step the chosen component, all three, or the colour number (col#)
  Enter        ray#: type the entry as fractions 0..1; pload: load a MAP file;
               psave: save the palette to one; reset: the palette as last loaded
  0            zero the whole palette (asks Y or N)
  Esc          end the program (nothing is saved)

Where it shows itself, the first that works:
  window    when DISPLAY or WAYLAND_DISPLAY is set and SDL opens a window
  terminal  when standard input and output are a terminal (80 x 30 or more)
  neither   a message that the screen mode cannot be shown, then the end

Environment:
  DISPLAY, WAYLAND_DISPLAY   a display to open the window on
  SDL_VIDEODRIVER            SDL's video driver for the window
  SDL_AUDIODRIVER            SDL's audio driver for the tones
  COLORTERM, TERM            24-bit colour in the terminal: COLORTERM truecolor or 24bit,
                             a TERM ending in -direct, or a terminfo entry with RGB or Tc;
                             else the terminal is asked, and without an answer the
                             nearest of 256 colours is shown
  TERMINFO, TERMINFO_DIRS    where terminfo entries are looked for (with ~/.terminfo)
  SSH_CONNECTION, SSH_TTY    set over SSH: the terminal plays no tones
)";

constexpr std::string_view kRefusal =
    "krombix: the program takes no arguments; MAP files are loaded with pload from its menu "
    "(see krombix --help)\n";

}  // namespace

std::optional<CommandLineReply> replyToArguments(std::span<const char* const> arguments) {
    if (arguments.empty()) return std::nullopt;
    if (arguments.size() == 1) {
        const std::string_view only = arguments[0];
        if (only == "--help") return CommandLineReply{std::string(kUsage), {}, 0};
        if (only == "--version") {
            return CommandLineReply{"krombix " KROMBIX_VERSION "\n", {}, 0};
        }
    }
    return CommandLineReply{{}, std::string(kRefusal), 2};
}

}  // namespace krombix
