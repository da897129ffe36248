/*
 * Builds the application object, creates both forms in order and hands control to Run.
 */
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->Run();
    return 0;
}
