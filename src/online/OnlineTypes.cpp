#include "online/ReadXML.h"
#include "platform/TypeRegistry.h"

void registerOnlineTypes(tw::TypeRegistry& r) { r.add<ReadXML>("ReadXML"); }
