/*
 * Reads and drops waiting keys until none remain, so that earlier typing does not act as a menu
 * command.
 */
#include "platform/console.h"
#include "ui/program.h"

void DiscardWaitingKeys() {
    while (KeyPressed()) {
        ReadKey();
    }
}
