/*
 * Starts the map tool at its own scene; without the game flow, AddTo leaves out the field's
 * options.
 */
#include "app/Program.h"

int main(int argumentCount, char** arguments)
{
    const Orvane::Program program{.name = "orvane-tool",
                                  .description = "The Orvane map tool.",
                                  .firstScene = "Scenes/Tool",
                                  .gameFlow = false};
    return program.Main(argumentCount, arguments);
}
