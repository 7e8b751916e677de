#pragma once
// The preferences store: the game's only persistent data, 32-bit integers by string key.
// A key that was never written reads as the default (0 unless the caller says otherwise).
#include <string>
#include <string_view>

namespace tw {

class Prefs {
public:
    virtual ~Prefs() = default;
    /// The stored value, or `defaultValue` when the key is absent.
    virtual int getInt(std::string_view key, int defaultValue = 0) = 0;
    /// Stores `value` under `key`; on disk the write is committed before this returns, or,
    /// inside a batch, when the batch ends.
    virtual void setInt(std::string_view key, int value) = 0;
    virtual bool hasKey(std::string_view key) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    /// Adds without wrapping: the sum stops at INT32_MAX / INT32_MIN. Returns the stored value.
    /// A store on disk does it in one statement, so no other writer's credit is lost.
    virtual int addIntSaturating(std::string_view key, int delta);
    /// Why nothing written now will outlive the run; empty when it will (or was never meant to).
    virtual std::string notSavedReason() const { return {}; }

    /// Writes from here to endBatch() reach the disk together, in one commit (the world holds
    /// one batch over each frame: what one moment of the game saves lands whole, synced once).
    /// Reads see them at once. A batch that was begun is ended by the store's destruction too.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

/// The user's data directory: $XDG_DATA_HOME/tidewright, else $HOME/.local/share/tidewright;
/// created (owner-only) if missing. A relative $XDG_DATA_HOME is ignored, as XDG asks.
std::string defaultDataDir();

}  // namespace tw
