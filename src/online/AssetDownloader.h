#pragma once
// Places a vessel from a downloadable asset bundle: the bundle at `url` (a bare file name is
// looked up where the settings' "assetBundles" says bundles are served) comes through the
// bundle cache (version 0, so a bundle already on the device is not fetched again), the
// template named after the current scene is read from it and copied to `spawnPos`, while
// `loadingBg` covers the wait. A bundle that cannot be fetched or read places nothing and
// leaves the cover up, with a log line.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class AssetDownloader : public tw::Behaviour {
public:
    std::string url;                        ///< scene: address of the bundle, or its name under "assetBundles"
    tw::Ref<tw::GameObject> waterCraftGO;   ///< the copy placed last; none before the first load
    tw::Ref<tw::GameObject> spawnPos;       ///< scene: where the copy goes
    tw::Ref<tw::GameObject> loadingBg;      ///< scene: the cover shown while loading

    std::string_view typeName() const override { return "AssetDownloader"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;

    /// Replaces the placed vessel with the bundle's template of that name.
    void Load(std::string watercraftName);
    tw::Routine LoadBundle(std::string watercraftName);
    /// The address fetched: `url` itself when it has a scheme, else under the settings' base.
    std::string address() const;
};
