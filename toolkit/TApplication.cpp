#include "TApplication.h"

#include "Exceptions.h"

#include <exception>

TApplication* Application = nullptr;

void TApplication::AddForm(std::unique_ptr<TForm> form)
{
    if (FMainForm == nullptr)
        FMainForm = form.get();
    FForms.push_back(std::move(form));
}

void TApplication::Dispatch(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Exception& e) {
        // The program's own failures carry their message whole: a text the
        // user typed may hold a NUL, which what() would end at.
        ShowException(e.Message());
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown exception");
    }
}

std::string TApplication::ExceptionText(const std::string& message)
{
    std::string text = message;
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text + "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
}
