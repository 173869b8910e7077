// dib_seeds.cpp -- writes the reader tests' table of BMP files into a folder, as the fuzz target's seed corpus.
#include <cstdio>
#include <string>

#include "tests/test_dib_files.h"

// Writes one seed file; false when it cannot be written.
static bool WriteSeed(const std::string& folder, int number, const Bytes& bytes)
{
    std::string path = folder + "/table-" + std::to_string(number) + ".bmp";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: dib_seeds FOLDER\n");
        return 2;
    }
    int number = 0;
    for (const DibValidCase& test : ValidDibCases())
        if (!WriteSeed(argv[1], number++, test.file))
            return 1;
    for (const DibRefusedCase& test : RefusedDibCases())
        if (!WriteSeed(argv[1], number++, test.file))
            return 1;
    printf("%d seed files in %s\n", number, argv[1]);
    return 0;
}
