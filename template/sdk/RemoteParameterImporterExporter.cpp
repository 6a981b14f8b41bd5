/*
 * Writes the RemoteParameters component of the same object to a text file, and reads a text file
 * back into it. Both directions go through the engine's text form of component fields and start
 * from the assets folder. File and format failures are logged and reported as an empty path or
 * false; a missing component gives the same result without a message.
 */
#include "template/sdk/RemoteParameterImporterExporter.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentText.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/sdk/RemoteParameters.h"

namespace TamberTemplate::SDK {

void RemoteParameterImporterExporter::Describe(engine::TypeBuilder<RemoteParameterImporterExporter>& t) {
    t.Field("dataToImport", &RemoteParameterImporterExporter::dataToImport);
    t.Method("ExportParameters", &RemoteParameterImporterExporter::ExportParameters);
    t.Method("ImportParameters", &RemoteParameterImporterExporter::ImportParameters);
}

// The widths are minimums: day 4, month 3, year 2025 and millisecond 7 give "04:03:2025:007", the
// year keeping its four digits.
std::string RemoteParameterImporterExporter::TimeStamp(int day, int month, int year, int millisecond) {
    return engine::Format("{:02}:{:02}:{:02}:{:03}", day, month, year, millisecond);
}

std::string RemoteParameterImporterExporter::ExportParameters() {
    RemoteParameters* parameters = GetComponent<RemoteParameters>();
    if (!parameters) return {};
    const std::string fields = engine::ComponentFieldsToText(*parameters);

    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The converted time carries whole seconds, so the millisecond is taken from the clock itself:
    // 1700000000123 ms since the epoch leaves 123.
    const int millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts months from 0 and years from 1900, so March 2025 arrives as 2 and 125.
    const std::string stamp = TimeStamp(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, millisecond);

    const std::filesystem::path folder =
        std::filesystem::path(Engine().Application().assetsPath) / "RemoteParameters";
    const std::filesystem::path path =
        folder / ("remote_parameter_v" + Engine().Application().version + "_" + stamp + ".txt");
    std::error_code ec;
    // A folder that already exists is no error here; ec is set when it could not be made, and is
    // tested after the write.
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(path, std::ios::app);
    out << fields;
    // Closing flushes the buffer, so a write that fails only then still shows in the stream state
    // tested next.
    out.close();
    if (ec || !out) {
        engine::Log::Error(
            engine::Format("RemoteParameterImporterExporter: could not write {}; check that the folder is "
                           "writable",
                           path.string()));
        return {};
    }
    engine::Log::Info("Remote parameters are exported to " + path.string());
    return path.string();
}

bool RemoteParameterImporterExporter::ImportParameters() {
    RemoteParameters* parameters = GetComponent<RemoteParameters>();
    if (dataToImport.empty() || !parameters) return false;
    std::string normalised, error;
    // The path is normalised before it is joined to the assets folder; a rejected one stops the
    // import before any file is opened.
    if (!engine::AssetDatabase::NormalisePath(dataToImport, normalised, error)) {
        engine::Log::Error(
            engine::Format("RemoteParameterImporterExporter: dataToImport '{}': {}", dataToImport, error));
        return false;
    }
    const std::filesystem::path file = std::filesystem::path(Engine().Application().assetsPath) / normalised;
    std::ifstream in(file);
    if (!in) {
        engine::Log::Error(engine::Format("RemoteParameterImporterExporter: cannot read {}", file.string()));
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!engine::ComponentFieldsFromText(*parameters, text, &error)) {
        engine::Log::Error(engine::Format("RemoteParameterImporterExporter: {}: {}; nothing was imported",
                                          file.string(), error));
        return false;
    }
    return true;
}

NESTWORK_REGISTER(r.Component<RemoteParameterImporterExporter>());

}  // namespace TamberTemplate::SDK
