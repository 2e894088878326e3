#pragma once

namespace testing_support {

/// Within its scope, exactly `count` errors are expected in the log.
class ExpectLoggedErrors {
public:
    explicit ExpectLoggedErrors(int count);
    ~ExpectLoggedErrors();

private:
    int before;
    int count;
};

}  // namespace testing_support
