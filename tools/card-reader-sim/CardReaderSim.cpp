// A stand-in for the booth's USB card reader library. Every call reads the state file beside
// the library, so a test or a person changes the reader by rewriting that file.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

// Built for the Linux booth and the tests only; the real reader is a Windows library.
#define READER_API extern "C" __attribute__((visibility("default")))

namespace {

struct ReaderState
{
    bool connected = false;
    bool pulled = false;
    std::string card;
};

std::string stateFile()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void *>(&stateFile), &info) == 0 || info.dli_fname == nullptr)
        return "USB14MLib.state";
    std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1))
        + "USB14MLib.state";
}

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

ReaderState readState()
{
    ReaderState state;
    FILE *file = std::fopen(stateFile().c_str(), "r");
    if (file == nullptr)
        return state;
    char line[512];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        std::string text = line;
        const auto hash = text.find('#');
        if (hash != std::string::npos)
            text.erase(hash);
        const auto eq = text.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = trimmed(text.substr(0, eq));
        const std::string value = trimmed(text.substr(eq + 1));
        if (key == "connected")
            state.connected = value == "1";
        else if (key == "pulled")
            state.pulled = value == "1";
        else if (key == "card")
            state.card = value;
    }
    std::fclose(file);
    return state;
}

// The reader library hands out a pointer into its own buffer that stays valid until the next
// read.
thread_local std::string lastCard;

} // namespace

READER_API int USB14M_CommOpen(const char *)
{
    return 0;
}

READER_API int USB14M_IsConnected()
{
    return readState().connected ? 1 : 0;
}

READER_API const char *USB14M_SelectCardWithOutCheck()
{
    const ReaderState state = readState();
    if (!state.connected || state.pulled)
        return nullptr;
    lastCard = state.card;
    return lastCard.c_str();
}

READER_API int USB14M_ReadCardData()
{
    return 0;
}
