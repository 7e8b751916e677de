#pragma once
// Network reachability from the machine's interfaces: an interface that is up, not the
// loopback, and has a routable address counts; a mobile-data interface ("wwan", "rmnet",
// "ppp") counts as the carrier's network, any other as a local area network, which wins
// when both are there. Tests and `--network` override it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class Reachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

class Network {
public:
    struct Interface {
        std::string name;
        bool up = false;
        bool loopback = false;
        bool routableAddress = false;  ///< an IPv4 or IPv6 address that is not link-local
    };

    /// The override when set, otherwise what the interfaces say now.
    Reachability reachability() const;
    bool reachable() const { return reachability() != Reachability::NotReachable; }

    void setOverride(Reachability r) { override_ = r; }
    void clearOverride() { override_.reset(); }
    /// "none", "carrier" or "lan" (the `--network` values); false for anything else.
    bool setOverride(std::string_view name);

    /// The rule above, on a list of interfaces.
    static Reachability classify(const std::vector<Interface>& interfaces);
    /// This machine's interfaces (getifaddrs), one entry per interface.
    static std::vector<Interface> interfaces();

private:
    std::optional<Reachability> override_;
};

}  // namespace tw
