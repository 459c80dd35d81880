float estimate(vec3 p, out float trap)
{
    return julia_estimate(p, false, trap);
}
