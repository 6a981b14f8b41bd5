#pragma once
// RegisterEngineTypes: registers every reflected type of the engine, folder by folder, and
// installs the by-name method invoker. Call once at start-up (the app, test fixtures, tools)
// before loading any scene; calling it again does nothing more.
namespace engine {
void RegisterEngineTypes();
}  // namespace engine
