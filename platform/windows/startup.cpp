// startup.cpp -- the start-up of the demo's executable on Windows, between the runtime and the shell's WinMain (which
// it wraps at link time): the command line, the data folder, the start question answered beforehand, and the
// program's own icon where the shell asks for the stock one.
//
// LIMITATIONS: the help and version go to standard output when it is redirected or a console is attached, else
// into a box; the data folder is the exe's own only when the working folder lacks the demo's files and it holds
// them all.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "data/data_files.h"
#include "platform/start_options.h"

typedef int(WINAPI* MessageBoxCall)(HWND, LPCSTR, LPCSTR, UINT);
typedef HICON(WINAPI* LoadIconCall)(HINSTANCE, LPCSTR);

// The system's own calls, which the link-time wraps below stand in front of.
extern "C" int WINAPI __real_WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
extern "C" MessageBoxCall __real___imp_MessageBoxA;
extern "C" LoadIconCall __real___imp_LoadIconA;

static const char kIconResource[] = "VZ_ICON";  // the executable's icon resource (icon.rc)
static int startAnswer;                         // the start question's answer from the command line, 0 to ask

void AnswerStartQuestion(int answer) { startAnswer = answer; }

// The shell's message boxes: the start question answered on the command line is not shown.
static int WINAPI StartMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (startAnswer && (type & MB_TYPEMASK) == MB_YESNO && caption && std::string(caption) == kStartQuestionCaption)
        return startAnswer;
    return __real___imp_MessageBoxA(owner, text, caption, type);
}

// The stock application icon stands for the program's own, the executable's icon resource (big and small).
static HICON WINAPI ProgramIcon(HINSTANCE instance, LPCSTR name)
{
    if (!instance && name == IDI_WINLOGO) {
        if (HICON own = __real___imp_LoadIconA(GetModuleHandleA(nullptr), kIconResource))
            return own;
    }
    return __real___imp_LoadIconA(instance, name);
}

extern "C" MessageBoxCall __wrap___imp_MessageBoxA;
extern "C" LoadIconCall __wrap___imp_LoadIconA;
MessageBoxCall __wrap___imp_MessageBoxA = StartMessageBox;
LoadIconCall __wrap___imp_LoadIconA = ProgramIcon;

// Writes text to the standard handle kind (output or error), or to the console of the program that started this
// one; false when there is neither.
static bool WriteToConsole(DWORD kind, const std::string& text)
{
    HANDLE handle = GetStdHandle(kind);
    if (!handle || handle == INVALID_HANDLE_VALUE) {
        static bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
        if (!attached)
            return false;
        handle = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
    }
    std::string lines;
    for (char c : text)
        lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    DWORD written = 0;
    return WriteFile(handle, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) &&
           written == lines.size();
}

// True when the folder (empty: the working folder) holds every data file of the demo.
static bool HoldsData(const std::wstring& folder)
{
    for (const char* file : kDataFiles) {
        std::wstring path = folder;
        for (const char* c = file; *c; ++c)
            path += static_cast<wchar_t>(*c == '/' ? '\\' : *c);
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
    }
    return true;
}

// Started from another folder (a shortcut, a command line) the demo reads its data beside the exe; a working
// folder that holds the data is used as always.
static void FindDataFolder()
{
    if (HoldsData(L""))
        return;
    wchar_t exe[32768];
    DWORD length = GetModuleFileNameW(nullptr, exe, sizeof exe / sizeof exe[0]);
    if (length == 0 || length >= sizeof exe / sizeof exe[0])
        return;
    std::wstring folder(exe, length);
    size_t slash = folder.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return;
    folder.resize(slash + 1);
    if (HoldsData(folder))
        SetCurrentDirectoryW(folder.c_str());
}

extern "C" int WINAPI __wrap_WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    StartOptions options = ReadStartOptions(__argc - 1, __argv + 1);
    if (options.showHelp || options.showVersion) {
        std::string text = options.showHelp
                               ? StartHelpText("the folder it runs in, or the exe's own folder when that one lacks "
                                               "them")
                               : StartVersionText();
        if (!WriteToConsole(STD_OUTPUT_HANDLE, text))
            __real___imp_MessageBoxA(nullptr, text.c_str(), "VORNAZAVA 2006", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    for (const std::string& argument : options.ignored)
        WriteToConsole(STD_ERROR_HANDLE, IgnoredArgumentText(argument));
    if (options.startAnswer)
        AnswerStartQuestion(options.startAnswer);
    FindDataFolder();
    return __real_WinMain(instance, previous, commandLine, showCommand);
}
