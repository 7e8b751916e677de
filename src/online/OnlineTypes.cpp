/*
 * Registers the promotion reader, the other-games panel and the asset downloader by name.
 */
#include "online/AssetDownloader.h"
#include "online/DownloadOtherGameScript.h"
#include "online/ReadXML.h"
#include "platform/TypeRegistry.h"

void registerOnlineTypes(tw::TypeRegistry& r) {
    r.add<ReadXML>("ReadXML");
    r.add<DownloadOtherGameScript>("DownloadOtherGameScript");
    r.add<AssetDownloader>("AssetDownloader");
}
