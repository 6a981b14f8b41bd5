// The program of a layer check (cmake/NestworkLayer.cmake): it does nothing; linking it with one
// layer taken whole and only the layers below it is the check.
int main() {
    return 0;
}
