/*
 * Dresses three image buttons with pictures held in class-wide fields of ReadXML and reacts to
 * their clicks. Enabling the panel puts on the pictures that have arrived by then, start hides the
 * games whose stored flag is 1, and a click sets that flag once the link has opened. Slots and
 * buttons count from 0, the stored flags from 1.
 */
#include "online/DownloadOtherGameScript.h"

#include "online/ReadXML.h"
#include "platform/FieldReader.h"
#include "platform/Prefs.h"
#include "platform/World.h"

void DownloadOtherGameScript::fields(tw::FieldReader& f) {
    f.field("showDownloadOtherGamesImage", showDownloadOtherGamesImage);
}

const tw::MethodTable& DownloadOtherGameScript::methods() const {
    static const tw::MethodTable table{tw::method<&DownloadOtherGameScript::onBtnClick>("onBtnClick")};
    return table;
}

void DownloadOtherGameScript::onEnabled() {
    // Every enabling dresses the buttons still shown; a slot without a picture keeps its
    // placeholder.
    for (size_t i = 0; i < showDownloadOtherGamesImage.size(); ++i) {
        tw::Image* image = showDownloadOtherGamesImage[i].get();
        if (!image || !image->gameObject()->activeInHierarchy()) continue;
        // Pictures arrive one by one, so a slot may still be null here; the next enabling tries it
        // again.
        if (!ReadXML::imgDownloadOtherGame[i]) continue;
        ReadXML::putOnImage(*image, ReadXML::imgDownloadOtherGame[i], false, log());
    }
}

void DownloadOtherGameScript::onStart() {
    // Game n sits in slot n - 1: "downloadOtherGameStatus3" hides slot 2.
    for (int n = 1; n <= 3; ++n)
        if (prefs().getInt(statusKey(n)) == 1)
            if (tw::Image* image = showDownloadOtherGamesImage[static_cast<size_t>(n - 1)].get())
                image->gameObject()->setActive(false);
}

void DownloadOtherGameScript::onBtnClick(int btnNo) {
    if (btnNo < 0 || btnNo > 2) return;
    const std::string* links[3] = {&ReadXML::downloadOtherGameImage1_Link, &ReadXML::downloadOtherGameImage2_Link,
                                   &ReadXML::downloadOtherGameImage3_Link};
    const std::string& link = *links[btnNo];
    // Without a link the click changes nothing, and the panel stays open.
    if (link.empty()) return;
    // A link the platform refuses (not http or https) opened nothing: the game stays offered.
    if (!world().openLink(link)) return;
    if (tw::Image* image = showDownloadOtherGamesImage[static_cast<size_t>(btnNo)].get())
        image->gameObject()->setActive(false);
    prefs().setInt(statusKey(btnNo + 1), 1);
    gameObject()->setActive(false);
}
