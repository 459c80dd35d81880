// The cloud's sums of weight and hue to glowing dust over the dark sky.
uniform sampler2D u_sums;
uniform vec3 u_palette[4];
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform float u_exposure;
uniform int u_first_row;
uniform int u_picture_height;
out vec4 o_colour;

vec3 bytes_of(vec3 linear)
{
    return floor(sqrt(clamp(linear, 0.0, 1.0)) * 255.0 + 0.5);
}

vec3 palette_at(float x)
{
    float scaled = clamp(x, 0.0, 1.0) * 3.0;
    int index = min(int(scaled), 2);
    float f = scaled - float(index);
    return u_palette[index] + (u_palette[index + 1] - u_palette[index]) * f;
}

void main()
{
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec2 sums = texelFetch(u_sums, at, 0).rg;
    float fy = float(u_first_row + at.y) / float(u_picture_height);
    vec3 background = u_sky_top + (u_sky_horizon - u_sky_top) * fy;
    vec3 colour = background;
    if (sums.x > 0.0) {
        float brightness = 1.0 - exp(-sums.x * u_exposure);
        colour = background + palette_at(sums.y / sums.x * 0.85 + brightness * 0.3) *
                                  (brightness * 1.2);
    }
    o_colour = vec4(bytes_of(colour) / 255.0, 1.0);
}
