#pragma once

#include <span>
#include <string>
#include <string_view>

// What Ctrl+C copies from the error dialog, as a Windows message box gives
// it: the title, the message and the buttons' captions, between rules.
std::string DialogCopyText(std::string_view title, std::string_view message, std::span<const std::string> captions);
