// Prints what Ctrl+C copies from the error dialog with the given title,
// message and button captions, as the toolkit makes it, for the tests that
// read the clipboard back from the real program.
//
//   dialog_copy_text TITLE MESSAGE CAPTION...
#include "DialogText.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: dialog_copy_text TITLE MESSAGE CAPTION...\n";
        return 2;
    }
    const std::vector<std::string> captions(argv + 3, argv + argc);
    std::cout << DialogCopyText(argv[1], argv[2], captions);
    return 0;
}
