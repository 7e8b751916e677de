#include "online/AssetDownloader.h"

#include "platform/BundleCache.h"
#include "platform/FieldReader.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/World.h"

void AssetDownloader::fields(tw::FieldReader& f) {
    f.field("url", url);
    f.field("spawnPos", spawnPos);
    f.field("loadingBg", loadingBg);
}

const tw::MethodTable& AssetDownloader::methods() const {
    static const tw::MethodTable table{
        tw::method<&AssetDownloader::Load>("Load"),
        tw::method<&AssetDownloader::LoadBundle>("LoadBundle"),
    };
    return table;
}

void AssetDownloader::onStart() { Load(world().sceneName()); }

void AssetDownloader::Load(std::string watercraftName) {
    if (waterCraftGO) world().destroy(waterCraftGO.get());
    if (loadingBg) loadingBg->setActive(true);
    startRoutine(LoadBundle(std::move(watercraftName)));
}

std::string AssetDownloader::address() const {
    if (url.find("://") != std::string::npos) return url;
    // The scene names the bundle; the build's settings say where bundles are served.
    std::string base = world().settings().get(tw::Settings::kAssetBundles);
    if (base.empty()) return {};
    if (base.back() != '/') base += '/';
    return base + url;
}

tw::Routine AssetDownloader::LoadBundle(std::string watercraftName) {
    while (!world().bundles().ready()) co_await tw::NextFrame{};
    log().debug("fetching the vessel bundle " + address());
    tw::BundleLoad bundle = co_await world().bundles().load(address(), 0);
    if (!bundle.ok()) {
        // The cache has dropped a corrupt bundle already; the cover stays up.
        log().warning("vessel bundle not loaded, nothing placed: " + bundle.error());
        co_return;
    }
    tw::TemplateLoad vessel = co_await world().bundles().loadTemplateAsync(bundle.bundle(), watercraftName);
    if (!vessel.ok()) {
        log().warning("vessel " + watercraftName + " not placed: " + vessel.error());
        co_return;
    }
    tw::Vec3 at = spawnPos ? spawnPos->transform().position() : tw::Vec3{};
    waterCraftGO = world().instantiateData(vessel.value(), at, tw::Quat{});
    if (loadingBg) loadingBg->setActive(false);
    // The bundle itself is released with this routine; the placed copy keeps its own data.
}
