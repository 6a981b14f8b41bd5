/*
 * Registers the two remote parameter components; the function itself is global, so the SDK
 * namespace is opened inside its body only.
 */
#include "game/services/ServiceTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/services/RemoteParameterImporterExporter.h"
#include "game/services/RemoteParameters.h"

void RegisterServiceTypes(engine::TypeRegistry& r) {
    using namespace TamberTemplate::SDK;
    r.Component<RemoteParameters>("RemoteParameters", "TamberTemplate::SDK");
    r.Component<RemoteParameterImporterExporter>("RemoteParameterImporterExporter", "TamberTemplate::SDK");
}
