/*
 * Loads the vendor DLL without the system's own error box, looks up each function in
 * kCh375DllFunctionNames, and on success returns the module with a typed function table. A file
 * that will not load, or lacks any function, is logged, freed if loaded, and answered with no
 * module and a failure text for the user.
 */
#include "device/ch375dll/ch375dll_loader.h"

#include <cstring>
#include <string>

#include "device/ch375dll/ch375dll_messages.h"
#include "support/diagnostics_log.h"

namespace qiru {

Ch375DllLoad loadCh375Dll(const std::wstring& file) {
  Ch375DllLoad load;
  // No box of the system's own when the file is missing: the program says
  // what to do in its own words.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryW(file.c_str());
  // Restored at once, so the quieter error mode lasts for this one load only.
  SetErrorMode(previousMode);
  if (!module) {
    logDiagnostic(LogLevel::Error, "ch375dll",
                  std::string(kCh375DllFileName) + " cannot be loaded (system error " + std::to_string(GetLastError()) +
                      ")");
    load.failure = ch375DllMissingText();
    return load;
  }
  // Filled in the order of kCh375DllFunctionNames; the assignments below take each entry by that
  // position.
  FARPROC found[kCh375DllFunctionNames.size()] = {};
  for (std::size_t i = 0; i < kCh375DllFunctionNames.size(); ++i) {
    found[i] = GetProcAddress(module, kCh375DllFunctionNames[i]);
    if (!found[i]) {
      logDiagnostic(LogLevel::Error, "ch375dll",
                    std::string(kCh375DllFileName) + " has no function " + kCh375DllFunctionNames[i] + ": refused");
      // A refused load carries no module, so it is freed here.
      FreeLibrary(module);
      load.failure = ch375DllLacksFunctionText(kCh375DllFunctionNames[i]);
      return load;
    }
  }
  Ch375DllFunctions& functions = load.functions;
  // Function pointers of different types, converted the one way Windows
  // hands them out.
  const auto as = [](FARPROC proc, auto& target) {
    // Stops the build if a target pointer differs in size from FARPROC, so the copy never
    // overruns.
    static_assert(sizeof proc == sizeof target);
    std::memcpy(&target, &proc, sizeof target);
  };
  as(found[0], functions.setDeviceNotify);
  as(found[1], functions.openDevice);
  as(found[2], functions.setTimeout);
  as(found[3], functions.writeData);
  as(found[4], functions.readData);
  as(found[5], functions.resetDevice);
  as(found[6], functions.setIntRoutine);
  as(found[7], functions.closeDevice);
  load.module = module;
  logDiagnostic(LogLevel::Info, "ch375dll", std::string(kCh375DllFileName) + " loaded");
  return load;
}

}  // namespace qiru
