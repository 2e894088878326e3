#include <cstdio>

#include "app/app_registry.h"

int main() {
    app::RegisterAllTypes();
    std::puts("Wendle Jinks");
    return 0;
}
