// The one source of a host of the shared precompiled headers: it only has to
// compile, so that the header is built with its host's options.
#if defined(VK_PCH_HOST_MAIN)
int main()
{
    return 0;
}
#endif
