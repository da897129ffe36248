#include "DialogText.h"

std::string DialogCopyText(std::string_view title, std::string_view message, std::span<const std::string> captions)
{
    constexpr std::string_view rule = "---------------------------\n";
    std::string text;
    text.append(rule).append(title).append("\n").append(rule).append(message).append("\n").append(rule);
    for (const std::string& caption : captions)
        text.append(caption).append("   ");
    text.append("\n").append(rule);
    return text;
}
