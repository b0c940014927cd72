#pragma once
// Registers the windows of every subsystem linked into the program by class name, so the main
// window, the DDE macros and the other windows open them without their headers.

namespace kdv::app {

void registraJanelasSubsistemas();

}  // namespace kdv::app
