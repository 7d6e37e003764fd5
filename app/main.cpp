// Entry point of the editor.
#include <cstdio>

int main(int argc, char** argv)
{
    std::puts("Kalix Editor Version 1.0 ALPHA 7 - Multifile-Editor für Textdateien");
    return 0;
}
