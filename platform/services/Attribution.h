// The install-attribution service: data-sharing options for partners and ad revenue records. Both are
// fire-and-forget. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace pf {

// A data-sharing record: optionally the overall switch, then per-partner options in the order added.
struct ThirdPartySharing {
    std::optional<bool> enabled;  // none: neither enabled nor disabled
    struct Option {
        std::string partner, key, value;
    };
    std::vector<Option> options;
    void AddGranularOption(std::string partner, std::string key, std::string value) {
        options.push_back({std::move(partner), std::move(key), std::move(value)});
    }
};

struct AdRevenue {
    explicit AdRevenue(std::string source) : source(std::move(source)) {}
    std::string source;
    double revenue = 0;
    std::string currency;
    std::optional<std::string> network, unit, placement;  // none: not set
    void SetRevenue(double amount, std::string code) {
        revenue = amount;
        currency = std::move(code);
    }
};

class IAttribution {
  public:
    virtual ~IAttribution() = default;
    virtual void TrackThirdPartySharing(const ThirdPartySharing& sharing) = 0;
    virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace pf
