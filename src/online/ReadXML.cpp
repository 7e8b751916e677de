#include "online/ReadXML.h"

#include <optional>

#include "platform/FieldReader.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "platform/Sprite.h"
#include "platform/World.h"

namespace {

// Values from the network go into log lines; a control character could forge a line.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 300)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

}  // namespace

void ReadXML::fields(tw::FieldReader& f) {
    f.field("isPortrait", isPortrait);
    f.field("crossImageSprite", crossImageSprite);
    f.field("donwloadNowImageSprite", donwloadNowImageSprite);
    f.field("CrossPopUp", CrossPopUp);
    f.field("LoadingPopUp", LoadingPopUp);
    f.field("game_id", game_id);
    f.field("downloadOtherGameImage1", downloadOtherGameImage1);
    f.field("downloadOtherGameImage2", downloadOtherGameImage2);
    f.field("downloadOtherGameImage3", downloadOtherGameImage3);
}

const tw::MethodTable& ReadXML::methods() const {
    static const tw::MethodTable table{
        tw::method<&ReadXML::LoadXMLData>("LoadXMLData"),
        tw::method<&ReadXML::loadDataOfOtherGamesXml>("loadDataOfOtherGamesXml"),
        tw::method<&ReadXML::IsInternetAvailable>("IsInternetAvailable"),
    };
    return table;
}

void ReadXML::onStart() {
    isSkip = false;
    // Side by side: the two documents and the timer that moves on to the menu.
    startRoutine(LoadXMLData());
    startRoutine(loadDataOfOtherGamesXml());
    startRoutine(SkipCrossAd());
}

bool ReadXML::IsInternetAvailable() {
    if (world().network().reachable()) return true;
    world().loadScene("Menu");
    return false;
}

std::shared_ptr<const tw::XmlDocument> ReadXML::parseDocument(const std::string& text, std::string_view what) {
    auto doc = std::make_shared<tw::XmlDocument>(tw::XmlDocument::parse(text));
    if (!doc->ok()) {
        // Kept as a failed fetch: the document of an earlier fetch, if any, stays in use.
        log().warning(std::string(what) + " document is not well-formed XML, the last one stays: " + doc->error());
        return nullptr;
    }
    return doc;
}

tw::Routine ReadXML::LoadXMLData() {
    co_await tw::WaitSeconds{0};
    if (IsInternetAvailable()) {
        tw::Fetch f = co_await world().http().fetchText(world().settings().get(tw::Settings::kPromotionDocument));
        if (f.ok()) {
            if (auto doc = parseDocument(f.body(), "promotion")) {
                xmlDoc = std::move(doc);
                log().debug("Loading Successful from server");
            }
        }
        // Both wait a frame first, so they see the addresses the reading step below fills.
        startRoutine(loadImg());
        startRoutine(loadImgDownloadNow());
    }
    readDataToVariables();
}

void ReadXML::readDataToVariables() {
    if (!IsInternetAvailable()) return;
    if (!xmlDoc) return;  // nothing parsed in this run yet: every value keeps what it had
    const tw::XmlDocument& doc = *xmlDoc;
    // A missing element or attribute stops the reading there: what was read before it keeps
    // its new value, the rest keeps its old one.
    auto read = [&](const std::string& path, std::string_view attr, std::string& into) {
        std::optional<tw::XmlElement> e = doc.selectFirst(path);
        if (!e) {
            log().warning("promotion document has no element " + path + "; reading stopped");
            return false;
        }
        std::optional<std::string> v = e->attribute(attr);
        if (!v) {
            log().warning("promotion document: " + path + " has no attribute " + std::string(attr) + "; reading stopped");
            return false;
        }
        into = std::move(*v);
        return true;
    };
    const std::string root = "tirmex";
    const std::string promo = "tirmex/promo";
    const std::string ownGame = "tirmex/g" + std::to_string(game_id);

    if (!read(root, "gameid", promogameID)) return;
    // Compared as text: "07" is not game 7.
    if (promogameID == std::to_string(game_id)) {
        if (!read(promo, isPortrait ? "crossimagep" : "crossimagel", crossPromoImage)) return;
        if (!read(promo, "crosslinkto", crossPromoLink)) return;
    } else {
        if (!read(ownGame, isPortrait ? "imagep" : "imagel", crossPromoImage)) return;
        if (!read(ownGame, "linkto", crossPromoLink)) return;
    }
    if (!read(root, "promo", promocode)) return;
    log().debug("Crosspromo link: " + printable(crossPromoImage));
    if (!read(ownGame, "ratetext", rateme_text)) return;
    if (!read(ownGame, "unlockmode", rateme_id)) return;
    if (!read(ownGame, "downloadnow", downloadnow_link)) return;
    read(ownGame, "downloadnow_goto", downloadNow_gotolink);
}

tw::Routine ReadXML::loadImg() {
    co_await tw::NextFrame{};
    if (crossPromoImage.empty()) {
        // No picture named: the popup stays hidden until the timer moves on.
        log().info("no cross-promotion image address; the popup is not shown");
        co_return;
    }
    tw::Fetch f = co_await world().http().fetchImage(crossPromoImage);
    // A failed fetch delivers no picture; the popup then shows its placeholder.
    if (f.ok()) img = f.texture();
    if (LoadingPopUp) LoadingPopUp->setActive(false);
    if (!isSkip && CrossPopUp) CrossPopUp->setActive(true);
}

tw::Routine ReadXML::loadImgDownloadNow() {
    co_await tw::NextFrame{};
    if (downloadnow_link.empty()) co_return;
    tw::Fetch f = co_await world().http().fetchImage(downloadnow_link);
    if (f.ok()) imgdownloadnow = f.texture();
}

tw::Routine ReadXML::loadDataOfOtherGamesXml() {
    co_await tw::WaitSeconds{0};
    if (IsInternetAvailable()) {
        tw::Fetch f = co_await world().http().fetchText(world().settings().get(tw::Settings::kOtherGamesDocument));
        if (f.ok()) {
            if (auto doc = parseDocument(f.body(), "other-games")) {
                xmlDoc1 = std::move(doc);
                log().debug("Loading Successful from server");
            }
        }
        startRoutine(loadImgDownloadOtherGames());
    }
    readDownloadOtherGamesVariables();
}

void ReadXML::readDownloadOtherGamesVariables() {
    // No value of the other-games document is read; only the network is checked.
    IsInternetAvailable();
}

tw::Routine ReadXML::loadImgDownloadOtherGames() {
    const std::string* addresses[3] = {&downloadOtherGameImage1, &downloadOtherGameImage2, &downloadOtherGameImage3};
    // One after another, never in parallel.
    for (size_t slot = 0; slot < 3; ++slot) {
        co_await tw::NextFrame{};
        if (addresses[slot]->empty()) continue;
        tw::Fetch f = co_await world().http().fetchImage(*addresses[slot]);
        if (f.ok()) imgDownloadOtherGame[slot] = f.texture();
    }
}

tw::Routine ReadXML::SkipCrossAd() {
    co_await tw::WaitSeconds{10};
    world().loadScene("Menu");
    isSkip = true;
}

void ReadXML::onUpdate() {
    if (img && !onlyonce) {
        // The promotion picture keeps its own size.
        if (crossImageSprite) putOnImage(*crossImageSprite, img, true, log());
        onlyonce = true;
    }
    if (imgdownloadnow && !onlyonceagain) {
        // The download-now picture is cut to the placeholder it replaces.
        if (donwloadNowImageSprite) putOnImage(*donwloadNowImageSprite, imgdownloadnow, false, log());
        onlyonceagain = true;
    }
}

bool ReadXML::putOnImage(tw::Image& image, const std::shared_ptr<const tw::Texture>& texture, bool ownSize,
                         tw::Log& log) {
    if (!texture || texture->empty()) return false;
    tw::Rect rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    tw::Vec2 pivot{0.5f, 0.5f};
    if (const auto& placeholder = image.spriteData) {
        rect = placeholder->rect;
        pivot = placeholder->pivot;
        if (ownSize) {
            rect.width = static_cast<float>(texture->width);
            rect.height = static_cast<float>(texture->height);
        }
    }
    std::string err;
    auto sprite = tw::Sprite::create(texture, rect, pivot, &err);
    if (!sprite) {
        log.warning("downloaded picture not shown, the placeholder stays: " + printable(err));
        return false;
    }
    image.setSprite(std::move(sprite));
    return true;
}
