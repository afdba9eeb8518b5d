#!/usr/bin/env bash
# Fails when a header crosses the layer boundary.
set -u
top=$1
status=0
if hits=$(grep -rnE '#include +"(link|session|config|diag|status|res)/' "$top/platform" 2>/dev/null) && [[ -n $hits ]]; then
    echo "platform includes system headers:"; echo "$hits"; status=1
fi
posix='<(unistd|fcntl|termios|poll|dlfcn|dirent|pthread|signal)\.h>|<sys/|<curses\.h>|<ncurses'
if hits=$(grep -rnE "#include +$posix" "$top"/{link,session,config,diag,status,res} 2>/dev/null) && [[ -n $hits ]]; then
    echo "system code calls the operating system directly:"; echo "$hits"; status=1
fi
exit $status
