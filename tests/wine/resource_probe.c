/* Checks the resources compiled into a Windows build of the saver, as the
 * system sees them: every catalogue entry in Japanese (language 1041) with
 * the bitmaps' sizes, icon group 101 as the file's first icon, the one a
 * file browser shows, string 1 "Lumo", the name the screen-saver settings
 * list, and the version block a file's properties show, in Japanese with
 * code page 932 and the build's version (LUMO_VERSION, "1.0", and
 * LUMO_VERSION_FIXED, its four parts), maker and copyright (LUMO_COMPANY_NAME,
 * LUMO_LEGAL_COPYRIGHT).
 *
 *   resource_probe.exe <saver.scr>
 *
 * Prints one line per problem and "resources ok" when there is none; exits
 * with 0 only then. With --manifest first it prints the application
 * manifest instead (resource 1 of type RT_MANIFEST, language neutral),
 * for the suite to check. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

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

static void ExpectText(const wchar_t* what, const wchar_t* actual, const wchar_t* wanted) {
    if (!actual || wcscmp(actual, wanted) != 0) {
        printf("%ls is \"%ls\", expected \"%ls\"\n", what, actual ? actual : L"(missing)", wanted);
        ++problems;
    }
}

/* String 1 of the Japanese string table: the first entry of block 1, held
 * as a length and that many UTF-16 units. */
static void ExpectDescriptionString(HMODULE module) {
    HRSRC found = FindResourceExW(module, (LPCWSTR)RT_STRING, MAKEINTRESOURCEW(1), kJapanese);
    const WORD* block = found ? (const WORD*)LockResource(LoadResource(module, found)) : NULL;
    wchar_t text[64] = L"";
    if (block) {
        const WORD* entry = block + 1 + block[0]; /* entry 0 is string 0 */
        size_t length = *entry < 63 ? *entry : 63;
        wmemcpy(text, (const wchar_t*)entry + 1, length);
        text[length] = 0;
    }
    ExpectText(L"string 1", block ? text : NULL, L"Lumo");
}

static const wchar_t* VersionText(const void* info, const wchar_t* name) {
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\041103A4\\%ls", name);
    wchar_t* value = NULL;
    UINT length = 0;
    return VerQueryValueW(info, path, (void**)&value, &length) && length ? value : NULL;
}

static void ExpectVersionInfo(const wchar_t* file) {
    DWORD ignored = 0, size = GetFileVersionInfoSizeW(file, &ignored);
    void* info = size ? malloc(size) : NULL;
    if (!info || !GetFileVersionInfoW(file, 0, size, info)) {
        printf("the file has no version information\n");
        ++problems;
        free(info);
        return;
    }
    const WORD* translation = NULL;
    UINT length = 0;
    if (!VerQueryValueW(info, L"\\VarFileInfo\\Translation", (void**)&translation, &length) ||
        length != 2 * sizeof(WORD) || translation[0] != 0x0411 || translation[1] != 932) {
        printf("the version's translation is not Japanese with code page 932\n");
        ++problems;
    }
    ExpectText(L"FileDescription", VersionText(info, L"FileDescription"), L"Lumo");
    ExpectText(L"ProductName", VersionText(info, L"ProductName"), L"Lumo");
    ExpectText(L"CompanyName", VersionText(info, L"CompanyName"), L"" LUMO_COMPANY_NAME);
    ExpectText(L"LegalCopyright", VersionText(info, L"LegalCopyright"), L"" LUMO_LEGAL_COPYRIGHT);
    ExpectText(L"FileVersion", VersionText(info, L"FileVersion"), L"" LUMO_VERSION);
    ExpectText(L"ProductVersion", VersionText(info, L"ProductVersion"), L"" LUMO_VERSION);

    VS_FIXEDFILEINFO* fixed = NULL;
    const WORD wanted[4] = {LUMO_VERSION_FIXED};
    if (!VerQueryValueW(info, L"\\", (void**)&fixed, &length) || length < sizeof *fixed ||
        fixed->dwFileVersionMS != ((DWORD)wanted[0] << 16 | wanted[1]) ||
        fixed->dwFileVersionLS != ((DWORD)wanted[2] << 16 | wanted[3]) ||
        fixed->dwProductVersionMS != fixed->dwFileVersionMS ||
        fixed->dwProductVersionLS != fixed->dwFileVersionLS) {
        printf("the fixed file version is not %u.%u.%u.%u\n", wanted[0], wanted[1], wanted[2], wanted[3]);
        ++problems;
    }
    free(info);
}

/* The manifest's text, written out as it is stored. */
static int PrintManifest(const char* path) {
    HMODULE module = LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC found = module ? FindResourceExA(module, MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1),
                                           MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL))
                         : NULL;
    const char* text = found ? (const char*)LockResource(LoadResource(module, found)) : NULL;
    if (!text) {
        printf("no application manifest\n");
        return 1;
    }
    fwrite(text, 1, SizeofResource(module, found), stdout);
    FreeLibrary(module);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--manifest") == 0) return PrintManifest(argv[2]);
    if (argc < 2) {
        fprintf(stderr, "usage: resource_probe [--manifest] <saver.scr>\n");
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
    ExpectResource(module, RT_VERSION, "version", 1, 0);
    ExpectDescriptionString(module);

    LPSTR firstIcon = NULL;
    EnumResourceNamesA(module, RT_GROUP_ICON, TakeFirstName, (LONG_PTR)&firstIcon);
    if (!firstIcon || !IS_INTRESOURCE(firstIcon) || LOWORD((ULONG_PTR)firstIcon) != 101) {
        printf("the file's first icon group is not 101\n");
        ++problems;
    }
    FreeLibrary(module);

    wchar_t file[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, file, MAX_PATH);
    ExpectVersionInfo(file);
    if (problems == 0) printf("resources ok\n");
    return problems == 0 ? 0 : 1;
}
