#include "app/App.h"

int main(int argc, char** argv) {
    return ringside::RunApp(argc, argv);
}
