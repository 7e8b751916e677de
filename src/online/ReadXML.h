#pragma once
// The promotion reader of the splash scene: fetches the promotion and other-games documents,
// reads the promotion values into class-wide fields that later scenes read, fetches the
// pictures they name and shows the cross-promotion popup. The class-wide fields keep their
// values for the whole run; every reader accepts them empty. Without a network the game
// moves on to "Menu" at once; in any case it does so 10 s after start.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Texture.h"
#include "platform/XmlDocument.h"

class ReadXML : public tw::Behaviour {
public:
    // --- class-wide promotion data ---------------------------------------------------------
    static inline std::shared_ptr<const tw::XmlDocument> xmlDoc;   ///< the promotion document; null before the first
    static inline std::shared_ptr<const tw::XmlDocument> xmlDoc1;  ///< the other-games document; its content is not read
    static inline std::string crossPromoLink;
    static inline std::shared_ptr<const tw::Texture> imgdownloadnow;
    static inline std::string rateme_text;
    static inline std::string rateme_id;   ///< "0": rating in the share popup pays coins
    static inline std::string promocode;
    static inline std::array<std::shared_ptr<const tw::Texture>, 3> imgDownloadOtherGame{};
    static inline std::string downloadNow_gotolink;
    /// Nothing assigns these: the other-games document is fetched but not read.
    static inline std::string downloadOtherGameImage1_Link, downloadOtherGameImage2_Link, downloadOtherGameImage3_Link;

    // --- per object, in declaration order -----------------------------------------------------
    bool isPortrait = false;             ///< scene: portrait (…p) or landscape (…l) image attributes
    std::string crossPromoImage;         ///< read: address of the cross-promotion picture
    std::shared_ptr<const tw::Texture> img;  ///< the fetched cross-promotion picture
    tw::Ref<tw::Image> crossImageSprite;     ///< scene: the popup's picture
    tw::Ref<tw::Image> donwloadNowImageSprite;  ///< scene, may be unset
    tw::Ref<tw::GameObject> CrossPopUp;     ///< scene: the popup, inactive at start
    tw::Ref<tw::GameObject> LoadingPopUp;   ///< scene: the loading indicator, active at start
    int game_id = 0;                     ///< scene: this game's identifier in the promotion document
    bool isSkip = false;                 ///< the 10 s timer fired: the popup must not show any more
    bool onlyonce = false;               ///< the promotion picture is on crossImageSprite
    bool onlyonceagain = false;          ///< the download-now picture step has run
    std::string promogameID;             ///< read: the root's gameid as written
    std::string downloadnow_link;        ///< read: address of the download-now picture
    std::string downloadOtherGameImage1, downloadOtherGameImage2, downloadOtherGameImage3;  ///< scene

    std::string_view typeName() const override { return "ReadXML"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;
    void onUpdate() override;

    /// True with a carrier or local network; otherwise requests "Menu" and returns false.
    bool IsInternetAvailable();
    tw::Routine LoadXMLData();
    tw::Routine loadDataOfOtherGamesXml();

    /// Puts a fetched picture on an image in place of its placeholder sprite, with the
    /// placeholder's pivot: over exactly the placeholder's pixel rectangle, or, with
    /// `ownSize`, from the placeholder rectangle's corner at the picture's own size. A
    /// placeholder known only by name counts as a rectangle at 0, 0 as large as the picture,
    /// pivot centred. False, with a warning and the placeholder left, when the rectangle does
    /// not fit the picture. The shop and the other-games panel use it too.
    static bool putOnImage(tw::Image& image, const std::shared_ptr<const tw::Texture>& texture, bool ownSize,
                           tw::Log& log);

private:
    tw::Routine SkipCrossAd();
    tw::Routine loadImg();
    tw::Routine loadImgDownloadNow();
    tw::Routine loadImgDownloadOtherGames();
    void readDataToVariables();
    void readDownloadOtherGamesVariables();
    /// A fetched document parsed; null (with a warning) when it is not well-formed XML.
    std::shared_ptr<const tw::XmlDocument> parseDocument(const std::string& text, std::string_view what);
};
