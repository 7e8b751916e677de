/*
 * Works out whether the machine has a network and of which kind. interfaces() folds the system's
 * address records into one entry per interface, with routable() judging each address, and
 * classify() reduces the entries to one answer. An override skips all this; without one the system
 * is asked again on each call.
 */
#include "platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tw {

namespace {
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

bool routable(const sockaddr* a) {
    if (!a) return false;
    if (a->sa_family == AF_INET) {
        // In host byte order the first octet is on top, so 169.254.x.x shifts down to 0xa9fe (169
        // = 0xa9, 254 = 0xfe).
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr);
        return (ip >> 16) != 0xa9fe && ip != 0;  // 169.254/16 is link-local
    }
    if (a->sa_family == AF_INET6) {
        const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr;
        return !IN6_IS_ADDR_LINKLOCAL(&ip) && !IN6_IS_ADDR_UNSPECIFIED(&ip) && !IN6_IS_ADDR_LOOPBACK(&ip);
    }
    return false;  // AF_PACKET and the like carry no address
}
}  // namespace

bool Network::setOverride(std::string_view name) {
    if (name == "none") override_ = Reachability::NotReachable;
    else if (name == "carrier") override_ = Reachability::ReachableViaCarrier;
    else if (name == "lan") override_ = Reachability::ReachableViaLocalArea;
    else return false;
    return true;
}

Reachability Network::reachability() const {
    if (override_) return *override_;
    return classify(interfaces());
}

Reachability Network::classify(const std::vector<Interface>& list) {
    bool carrier = false;
    for (const auto& i : list) {
        if (!i.up || i.loopback || !i.routableAddress) continue;
        // A carrier is only noted, as a local network may follow: rmnet0 then wlan0, both usable,
        // gives ReachableViaLocalArea.
        if (startsWith(i.name, "wwan") || startsWith(i.name, "rmnet") || startsWith(i.name, "ppp"))
            carrier = true;
        else
            return Reachability::ReachableViaLocalArea;
    }
    return carrier ? Reachability::ReachableViaCarrier : Reachability::NotReachable;
}

std::vector<Network::Interface> Network::interfaces() {
    std::vector<Interface> out;
    ifaddrs* list = nullptr;
    // On failure the list is empty, which classify() reads as NotReachable.
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        Interface* entry = nullptr;
        for (auto& e : out)
            if (e.name == a->ifa_name) entry = &e;
        if (!entry) {
            out.push_back({a->ifa_name});
            entry = &out.back();
        }
        // An interface can have several records, one per address, so the flags accumulate: a
        // link-local IPv6 record does not undo a routable IPv4 one.
        entry->up = entry->up || ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING));
        entry->loopback = entry->loopback || (a->ifa_flags & IFF_LOOPBACK);
        entry->routableAddress = entry->routableAddress || routable(a->ifa_addr);
    }
    freeifaddrs(list);
    return out;
}

}  // namespace tw
