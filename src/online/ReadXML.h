#pragma once
// The promotion reader of the splash scene. Its class-wide fields keep the promotion data
// for the whole run; every reader accepts them empty.
#include <array>
#include <string>

#include "platform/Behaviour.h"
#include "platform/World.h"

class ReadXML : public tw::Behaviour {
public:
    static inline std::string crossPromoLink;
    static inline std::string rateme_text;
    static inline std::string rateme_id;
    static inline std::string promocode;
    static inline std::string downloadNow_gotolink;
    static inline std::string downloadOtherGameImage1_Link, downloadOtherGameImage2_Link, downloadOtherGameImage3_Link;

    std::string_view typeName() const override { return "ReadXML"; }
    /// Until the promotion document is read over the network, the game moves on at once,
    /// as it does without a network.
    void onStart() override { world().loadScene("Menu"); }
};
