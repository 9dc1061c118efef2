#pragma once

// What a workfile page answers about lagged observations: whether
// observation + lag exists in the page (inside the page, and for panel or
// irregular structures inside the same cross-section).
class ILagContext {
public:
    virtual bool IsValidLag(int observation, int lag) const = 0;

protected:
    ~ILagContext() = default;
};
