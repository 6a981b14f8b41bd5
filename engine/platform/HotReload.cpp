/*
 * Connects file changes on disk to asset reloads and shows failed ones on screen. Files the
 * AssetDatabase reads are watched by absolute path, and _byFile leads back from there to the path
 * the database uses. Input polls the watcher and passes settled files to ReloadNow, which reloads
 * them and updates _errors; Render draws those messages for as long as there are any.
 */
#include "engine/platform/HotReload.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/gui/GuiSystem.h"

namespace engine::platform {

HotReload::HotReload(engine::Engine& engine) : _engine(engine) {
    if (!_watcher.Ok())
        Log::Warning(fmt::format("Hot reload: {}; changed files are not reloaded", _watcher.Error()));
    AssetDatabase& db = _engine.GetSystem<AssetDatabase>();
    db.SetTracksFiles(true);
    // Catches up on files read before the listener is set; the listener covers later ones.
    for (const std::string& path : db.ReadFiles()) WatchFile(path);
    db.SetFileReadListener([this](const std::string& path) { WatchFile(path); });
}

HotReload::~HotReload() {
    // The listener captures this, so it must be cleared before the object goes.
    if (auto* db = _engine.FindSystem<AssetDatabase>()) db->SetFileReadListener(nullptr);
}

void HotReload::WatchFile(const std::string& path) {
    if (!_watcher.Ok()) return;
    const std::string absolute = _engine.GetSystem<AssetDatabase>().AbsolutePath(path);
    // Only a successful Watch adds an entry, so a file that failed is tried again when it is next
    // announced.
    if (_byFile.count(absolute)) return;
    std::string error;
    if (!_watcher.Watch(absolute, error)) {
        Log::Warning(fmt::format("Hot reload: {} is not watched ({})", path, error));
        return;
    }
    _byFile[absolute] = path;
}

void HotReload::Input() {
    const std::vector<std::string> changed = _watcher.Poll();
    if (changed.empty()) return;
    std::vector<std::string> paths;
    for (const std::string& file : changed)
        if (auto it = _byFile.find(file); it != _byFile.end()) paths.push_back(it->second);
    ReloadNow(paths);
}

void HotReload::ReloadNow(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    for (const std::string& p : paths) Log::Info(fmt::format("Hot reload: {} changed", p));
    AssetDatabase::ReloadResult result = _engine.GetSystem<AssetDatabase>().Reload(paths);
    // A message stays until its own path reloads: if a fails and b reloads, only b's old message
    // goes.
    for (const std::string& p : result.reloaded) _errors.erase(p);
    for (const auto& [path, message] : result.errors) _errors[path] = message;
    // Counts batches with at least one success: three files reloaded together add 1.
    if (!result.reloaded.empty()) ++_reloadCount;
}

std::string HotReload::OverlayText() const {
    std::string text;
    for (const auto& [path, message] : _errors) text += (text.empty() ? "" : "\n") + ("Hot reload: " + message);
    return text;
}

void HotReload::Render() {
    if (_errors.empty()) return;
    const std::string text = OverlayText();
    GUIStyle style;
    style.fontSize = 16;
    style.alignment = TextAnchor::UpperLeft;
    style.textColor = Color(1.0f, 0.55f, 0.45f, 1.0f);
    style.background = Color(0.0f, 0.0f, 0.0f, 0.75f);
    const float width = static_cast<float>(_engine.Screen().width);
    // Newlines inside a message count too: two one-line messages give 2 lines and a height of 22 *
    // 2 + 8 = 52.
    const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    _engine.GetSystem<GuiSystem>().RecordLabel(Rect{8.0f, 8.0f, width - 16.0f, 22.0f * lines + 8.0f},
                                                text, style);
}

}  // namespace engine::platform
