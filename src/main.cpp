/*
 * Hands the command line to vellisca::ejecutar and returns its exit code.
 */
#include "host/aplicacion.h"

int main(int argc, char** argv)
{
    return vellisca::ejecutar(argc, argv);
}
