// The stand-in host: plays the image editor for one module.
//
// It loads the module through the platform layer, reads its module
// information, builds the HostBlock (or the AboutBlock), registers its abort,
// progress and service procedures, answers the services from the document it
// holds and calls ENTRYPOINT1 by ordinal, keeping the state slot between
// calls. Every service call and callback is written to the platform's event
// log, in the same order as the boxes and dialogs the user sees:
//   service query <n> -> <answer>
//   service path-count -> <n>
//   service get-path <n> -> <handle or null>   (p: a far pointer to the query)
//   service data-size -> <bytes>
//   service <n> unknown
//   abort
//   abort -> stop        (the host's stop check said stop; see SetStopCheck)
//   progress <done> <total>
//   host fault: <what the host could not do>
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "platform/types.h"

namespace host {

// What the host found of a module in its plug-in directory.
struct ModuleListing {
    std::string fileName;     // the shared object's path
    std::string moduleName;   // from the module header
    std::string description;  // from the module header
    std::string menuText;     // from the _Q7EM resource, e.g. "Paths..."
};

// The shared objects (*.so, regular files) of directory, by file name, none
// of them loaded; a directory that cannot be read goes to *warnings when
// given.
std::vector<std::string> ModuleFiles(const std::string& directory, std::vector<std::string>* warnings = nullptr);

// Every shared object in directory that carries a PIMI resource, by file
// name. Others are skipped; problems go to *warnings when given.
std::vector<ModuleListing> FindModules(const std::string& directory,
                                       std::vector<std::string>* warnings = nullptr);

// The directory the build puts the module in.
std::string DefaultPluginDirectory();

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads the module. False, with a message in *error, when it cannot be
    // loaded or is no export module.
    bool Load(const std::string& modulePath, std::string* error);
    void Unload();
    bool Loaded() const;
    const ModuleListing& Module() const;

    // The document the services answer from.
    void SetDocument(Document document);

    // The host's main window, which owns the module's boxes and dialogs.
    HWND Window() const;

    // Calls ENTRYPOINT1 with selector and returns the result slot. The
    // about selector gets an AboutBlock, every other a fresh HostBlock made
    // from the document (bufferSize as set below).
    std::int16_t Call(std::int16_t selector);

    // Asked on every call of the host's abort procedure (which the module
    // calls between paths). When it answers true the host ends the call
    // there: the module's frames are left, its work files are removed and
    // every file it has open is closed (an existing file it was about to
    // replace is left as it was), and the call's result is RESULT_STOPPED
    // with Stopped() true. None: never.
    void SetStopCheck(std::function<bool()> check);
    // Told every progress call of the module (paths done, of total).
    void SetProgressWatch(std::function<void(std::int32_t done, std::int32_t total)> watch);
    // The last call was ended by the stop check.
    bool Stopped() const;

    // What the host could not do for the module during the last call (a
    // path it could not hand over); empty when it did all it was asked.
    const std::vector<std::string>& LastCallFaults() const;
    // The HostBlock of the last call (for tests: cleared words, bufferSize).
    const std::vector<std::uint8_t>& LastHostBlock() const;
    // bufferSize written into the next HostBlock.
    void SetBufferSize(std::int32_t bytes);
    // The state slot kept between calls.
    WORD StateSlot() const;
    void SetStateSlot(WORD handle);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace host
