/* Checks the resources compiled into a Windows build of the saver, as the
 * system sees them: every catalogue entry in Japanese (language 1041) with
 * the bitmaps' sizes, and icon group 101 as the file's first icon, the one
 * a file browser shows.
 *
 *   resource_probe.exe <saver.scr>
 *
 * Prints one line per problem and "resources ok" when there is none; exits
 * with 0 only then. */
#include <windows.h>
#include <stdio.h>

static const WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
static int problems;

static void ExpectResource(HMODULE module, LPCSTR type, const char* typeName, WORD id, DWORD size) {
    HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), kJapanese);
    if (!found) {
        printf("%s %u is missing in language 1041\n", typeName, id);
        ++problems;
        return;
    }
    DWORD actual = SizeofResource(module, found);
    if (size && actual != size) {
        printf("%s %u has %lu bytes, expected %lu\n", typeName, id, actual, size);
        ++problems;
    }
}

static BOOL CALLBACK TakeFirstName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR first) {
    (void)module;
    (void)type;
    *(LPSTR*)first = name;
    return FALSE;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: resource_probe <saver.scr>\n");
        return 2;
    }
    HMODULE module = LoadLibraryExA(argv[1], NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        printf("cannot open %s: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    ExpectResource(module, RT_GROUP_ICON, "icon group", 101, 0);
    ExpectResource(module, RT_GROUP_CURSOR, "cursor group", 102, 0);
    for (WORD id = 106; id <= 143; ++id) ExpectResource(module, RT_BITMAP, "bitmap", id, 38732);
    ExpectResource(module, RT_BITMAP, "bitmap", 144, 11212);
    ExpectResource(module, RT_DIALOG, "dialog", 145, 0);

    LPSTR firstIcon = NULL;
    EnumResourceNamesA(module, RT_GROUP_ICON, TakeFirstName, (LONG_PTR)&firstIcon);
    if (!firstIcon || !IS_INTRESOURCE(firstIcon) || LOWORD((ULONG_PTR)firstIcon) != 101) {
        printf("the file's first icon group is not 101\n");
        ++problems;
    }
    FreeLibrary(module);
    if (problems == 0) printf("resources ok\n");
    return problems == 0 ? 0 : 1;
}
