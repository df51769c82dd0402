/*
 * Starts the client at its main scene, with the game flow left on.
 */
#include "app/Program.h"

int main(int argumentCount, char** arguments)
{
    const Orvane::Program program{
        .name = "orvane", .description = "The Orvane client.", .firstScene = "Scenes/Main"};
    return program.Main(argumentCount, arguments);
}
